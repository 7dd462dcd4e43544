// The browser's store of colourings, held in memory and handed to the page.
#include "apps/web/browser_storage.h"

#include "backends/web/web_js.h"

namespace platform {

// A missing record is no failure: the result is empty and so is the error. A found one is returned
// as a copy.
std::optional<std::vector<std::uint8_t>> BrowserStorage::load(const std::string& key, std::string& error) {
    error.clear();
    const auto it = records_.find(key);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

void BrowserStorage::save(const std::string& key, std::vector<std::uint8_t> bytes) {
    // The page gets the bytes before the move below empties the vector.
    pembol_js_keep_colouring(key.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    records_[key] = std::move(bytes);
}

// Replaces a record already under this key, without sending it back to the page.
void BrowserStorage::add(const std::string& key, const std::uint8_t* bytes, std::size_t size) {
    records_[key].assign(bytes, bytes + size);
}

std::size_t BrowserStorage::forget() {
    const std::size_t n = records_.size();
    records_.clear();
    return n;
}

}  // namespace platform
