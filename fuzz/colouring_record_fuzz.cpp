// Fuzz target: arbitrary bytes as a kept colouring. The reader must refuse
// them or give a record that writes back to one it reads the same (its head
// read alone the same, and a new time put into it the only change), and whose
// colouring, put into a history before a fresh picture, undoes and redoes to
// the end showing nothing but colour indexes.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "colourings/colouring_record.h"
#include "colourings/history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The head alone (for putting records in order) reads anything safely,
    // and agrees with the whole reader where that takes the bytes.
    const std::optional<colourings::RecordHead> head = colourings::read_record_head(data, size);
    const colourings::RecordRead read = colourings::read_record(data, size);
    if (!read.record) return 0;
    const colourings::ColouringRecord& record = *read.record;
    if (!head || !(head->picture == record.picture) || head->coloured_at != record.coloured_at) std::abort();
    // A new time keeps the record whole and changes nothing else.
    std::vector<std::uint8_t> stamped = colourings::write_record(record);
    if (!colourings::restamp_record(stamped, record.coloured_at + 1)) std::abort();
    const colourings::RecordRead restamped = colourings::read_record(stamped.data(), stamped.size());
    if (!restamped.record || restamped.record->coloured_at != record.coloured_at + 1 ||
        restamped.record->rows != record.rows || restamped.record->steps != record.steps)
        std::abort();
    const std::vector<std::uint8_t> again = colourings::write_record(record);
    const colourings::RecordRead back = colourings::read_record(again.data(), again.size());
    if (!back.record || back.record->rows != record.rows || back.record->steps != record.steps ||
        !(back.record->picture == record.picture))
        std::abort();

    // The walk costs a whole frame per step: long records are read, not walked,
    // to keep each input well within the fuzzer's time limit.
    if (record.steps.size() > 64) return 0;
    colourings::History history;
    std::vector<std::uint8_t> shown(platform::kScreenWidth * platform::kScreenHeight, 15);
    history.at_click_wait(shown.data());
    if (!history.bring_back(record.rows, record.steps)) std::abort();
    while (history.undo(shown.data()))
        for (std::size_t i = 0; i < platform::kPictureBytes; i += 997)
            if (shown[i] > 15) std::abort();
    while (history.redo(shown.data())) {
    }
    for (std::size_t i = 0; i < platform::kPictureBytes; ++i)
        if (shown[i] != 15) std::abort();  // back at the fresh picture
    return 0;
}
