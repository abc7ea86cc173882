#pragma once

#include <cstdint>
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

    /// The card's copy of what the texture holds now, for a frame that draws it.
    Copy& Drawn(const TexturePtr& texture) {
        Upload& upload = Refreshed(texture);
        upload.LastDrawn = frames;
        return upload.Handle;
    }

    /// The card's copy of what the texture holds now, made ahead of the frame that first draws it.
    Copy& Uploaded(const TexturePtr& texture) { return Refreshed(texture).Handle; }

    /// Lets go of the copies of textures that the frames before drew but the last one did not, as when what showed
    /// them is gone for good. Such a texture drawn again is copied from its pixels again. Copies made ahead of their
    /// first drawing stay.
    void LetGoOfTheUnshown() {
        std::erase_if(uploads, [this](const auto& entry) {
            return entry.second.LastDrawn != NeverDrawn && entry.second.LastDrawn < frames;
        });
    }

    /// Lets go of the copies of textures that no longer exist, and begins a frame.
    void Prune() {
        ++frames;
        std::erase_if(uploads, [](const auto& entry) { return entry.second.Source.expired(); });
    }

    /// For when the card has lost them all.
    void Clear() { uploads.clear(); }

private:
    static constexpr std::uint64_t NeverDrawn = 0;

    struct Upload {
        std::weak_ptr<const Texture> Source;
        /// The texture's revision that the copy holds.
        int Revision = 0;
        Copy Handle{};
        std::uint64_t LastDrawn = NeverDrawn;
    };

    Upload& Refreshed(const TexturePtr& texture) {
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
        return upload;
    }

    Card& card;
    std::unordered_map<const Texture*, Upload> uploads;
    /// Frames begun, counting from 1.
    std::uint64_t frames = 0;
};

}  // namespace Engine
