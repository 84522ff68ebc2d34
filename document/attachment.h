#pragma once

namespace vern::document {

// What a layer above keeps with a document or a page. The document model only owns it.
class Attachment {
public:
    Attachment() = default;
    Attachment(const Attachment&) = delete;
    virtual ~Attachment() = default;
};

}  // namespace vern::document
