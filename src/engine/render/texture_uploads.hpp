#pragma once

#include <unordered_map>
#include <utility>

#include "engine/render/draw_list.hpp"

namespace Engine {

/// The copies of textures that a graphics card holds: each made and filled whole when first asked for, and filled
/// again only in the rows where its texture's pixels changed. `Card` names its copies `Card::Copy`, makes one with
/// `Make(glm::ivec2 size)` and fills rows of it with `Fill(Copy&, const Bitmap&, Texture::Rows)`.
template <class Card>
class TextureUploads {
public:
    using Copy = typename Card::Copy;

    explicit TextureUploads(Card& card) : card(card) {}

    /// The card's copy of what the texture holds now.
    Copy& Uploaded(const TexturePtr& texture) {
        Upload& upload = uploads[texture.get()];
        Texture::Rows rows{0, texture->Pixels.Height()};
        // A texture destroyed since its upload may have left its address to this one.
        if (upload.Source.lock() != texture) {
            upload = {texture, texture->Revision(), card.Make(texture->Pixels.Size())};
        } else {
            rows = texture->ChangedSince(std::exchange(upload.Revision, texture->Revision()));
        }
        if (!rows.Empty()) {
            card.Fill(upload.Handle, texture->Pixels, rows);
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
    struct Upload {
        std::weak_ptr<const Texture> Source;
        /// The texture's revision that the copy holds.
        int Revision = 0;
        Copy Handle{};
    };

    Card& card;
    std::unordered_map<const Texture*, Upload> uploads;
};

}  // namespace Engine
