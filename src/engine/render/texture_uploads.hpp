#pragma once

#include <unordered_map>
#include <utility>

#include "engine/render/draw_list.hpp"

namespace Engine {

/// The copies of textures that a graphics card holds: each made when first asked for, and filled again only when its
/// texture's pixels changed. `Card` names its copies `Card::Copy`, makes one with `Make(glm::ivec2 size)` and fills it
/// with `Fill(Copy&, const Bitmap&)`.
template <class Card>
class TextureUploads {
public:
    using Copy = typename Card::Copy;

    explicit TextureUploads(Card& card) : card(card) {}

    /// The card's copy of what the texture holds now.
    Copy& Uploaded(const TexturePtr& texture) {
        Upload& upload = uploads[texture.get()];
        // A texture destroyed since its upload may have left its address to this one.
        if (upload.Source.lock() != texture) upload = {texture, NotFilled, card.Make(texture->Pixels.Size())};
        if (std::exchange(upload.Revision, texture->Revision) != texture->Revision) {
            card.Fill(upload.Handle, texture->Pixels);
            // The card holds them now: pixels mapped from a file are read from it again should they be needed.
            texture->Pixels.LetGoOfPages();
        }
        return upload.Handle;
    }

    /// Lets go of the copies of textures that no longer exist.
    void Prune() {
        std::erase_if(uploads, [](const auto& entry) { return entry.second.Source.expired(); });
    }

    /// For when the card has lost them all.
    void Clear() { uploads.clear(); }

private:
    static constexpr int NotFilled = -1;

    struct Upload {
        std::weak_ptr<const Texture> Source;
        int Revision = NotFilled;
        Copy Handle{};
    };

    Card& card;
    std::unordered_map<const Texture*, Upload> uploads;
};

}  // namespace Engine
