// A file's fault in words, naming the image kinds the tool reads.
#include "images/file_fault.h"

#include "images/image_input.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {
// The name of an image kind the tool reads, or "".
std::string image_kind_of(const std::vector<std::uint8_t>& bytes) {
    const ImageKind* kind = image_kind(bytes.data(), bytes.size());
    return kind != nullptr ? kind->name : "";
}
}  // namespace

std::string file_looks_like(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return "empty";
    if (std::string kind = image_kind_of(bytes); !kind.empty()) return kind;
    if (looks_like_text(bytes)) return "text";
    return "";
}

std::string file_fault(const std::vector<std::uint8_t>& bytes, const Layout& l) {
    return fault_in_words(bytes, l, image_kind_of(bytes));
}

}  // namespace psdf
