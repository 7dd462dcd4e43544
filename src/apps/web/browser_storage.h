// The browser's store of colourings: the records the page read from IndexedDB
// at start-up (and every one kept since) are held here, so a picture drawn
// fresh finds its colouring at once; each record kept also goes to the page,
// which writes it to IndexedDB in one transaction of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "colourings/colouring_store.h"

namespace platform {


class BrowserStorage : public colourings::ColouringStorage {
public:
    std::optional<std::vector<std::uint8_t>> load(const std::string& key, std::string& error) override;
    void save(const std::string& key, std::vector<std::uint8_t> bytes) override;
    // The page tells of its own failures to keep a record (on the console
    // and its status line).
    std::string take_failure() override { return {}; }

    // A record the page read from IndexedDB.
    void add(const std::string& key, const std::uint8_t* bytes, std::size_t size);
    // Every record dropped (the page has cleared IndexedDB); how many there were.
    std::size_t forget();

private:
    std::map<std::string, std::vector<std::uint8_t>> records_;
};

}  // namespace platform
