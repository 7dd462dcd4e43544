// The colouring's history. A step is the difference between two states of the
// picture rows, byte by byte (exclusive or), coded as runs: the number of
// unchanged bytes to skip, the length of a run of one difference value, and
// that value; numbers as base-128 varints. The same step turns the earlier
// state into the later one and back, so undo and redo apply it alike.
#include "colourings/history.h"

#include <algorithm>
#include <cstring>

namespace colourings {

using platform::frame;
using platform::kPictureBytes;

namespace {

void put_varint(std::vector<std::uint8_t>& out, std::size_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

std::size_t get_varint(const std::uint8_t*& p) {
    std::size_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *p++;
        v |= std::size_t{b & 0x7Fu} << shift;
        if ((b & 0x80) == 0) return v;
    }
}

// Appends the step from `from` to `to` to `out`.
void encode_into(std::vector<std::uint8_t>& out, const std::uint8_t* from, const std::uint8_t* to) {
    std::size_t i = 0, last = 0;
    while (i < kPictureBytes) {
        if (from[i] == to[i]) { ++i; continue; }
        const std::uint8_t d = from[i] ^ to[i];
        std::size_t end = i + 1;
        while (end < kPictureBytes && (from[end] ^ to[end]) == d) ++end;
        put_varint(out, i - last);
        put_varint(out, end - i);
        out.push_back(d);
        i = last = end;
    }
}

// The step from `from` to `to`; empty when they are equal.
std::vector<std::uint8_t> encode(const std::uint8_t* from, const std::uint8_t* to) {
    std::vector<std::uint8_t> out;
    encode_into(out, from, to);
    out.shrink_to_fit();
    return out;
}

void apply_step(const std::vector<std::uint8_t>& step, std::uint8_t* rows) {
    const std::uint8_t* p = step.data();
    const std::uint8_t* end = p + step.size();
    std::size_t at = 0;
    while (p < end) {
        at += get_varint(p);
        const std::size_t n = get_varint(p);
        const std::uint8_t d = *p++;
        for (std::size_t k = 0; k < n; ++k) rows[at + k] ^= d;
        at += n;
    }
}

}  // namespace

std::vector<std::uint8_t> step_between(const std::uint8_t* from, const std::uint8_t* to) { return encode(from, to); }

void append_step_between(std::vector<std::uint8_t>& out, const std::uint8_t* from, const std::uint8_t* to) {
    encode_into(out, from, to);
}

bool apply_step_checked(const std::uint8_t* step, std::size_t size, std::uint8_t* rows) {
    const std::uint8_t* p = step;
    const std::uint8_t* const end = step + size;
    // A varint of at most five bytes (enough for any offset in the rows).
    auto number = [&](std::size_t& v) {
        v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (p == end) return false;
            const std::uint8_t b = *p++;
            v |= std::size_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) return true;
        }
        return false;
    };
    std::size_t at = 0;
    while (p < end) {
        std::size_t skip = 0, n = 0;
        if (!number(skip) || !number(n) || p == end || n == 0) return false;
        const std::uint8_t d = *p++;
        if (skip > kPictureBytes - at || n > kPictureBytes - at - skip) return false;
        at += skip;
        for (std::size_t k = 0; k < n; ++k) {
            rows[at + k] ^= d;
            if (rows[at + k] > 15) return false;
        }
        at += n;
    }
    return true;
}

void History::reset() {
    waiting_ = false;
    colouring_ = true;
    has_state_ = false;
    steps_.clear();
    done_ = 0;
    step_bytes_ = 0;
}

void History::screen_cleared() {
    const bool was_colouring = colouring_;
    reset();
    colouring_ = !was_colouring;
}

void History::at_click_wait(const std::uint8_t* frame) {
    if (!colouring_) return;
    if (!has_state_) {
        state_.assign(frame, frame + kPictureBytes);
        has_state_ = true;
        return;
    }
    if (std::memcmp(state_.data(), frame, kPictureBytes) == 0) return;
    std::vector<std::uint8_t> step = encode(state_.data(), frame);
    ++revision_;
    waiting_ = false;
    // A change after an undo: the steps taken back are gone.
    while (steps_.size() > done_) {
        step_bytes_ -= steps_.back().size();
        steps_.pop_back();
    }
    step_bytes_ += step.size();
    steps_.push_back(std::move(step));
    ++done_;
    std::memcpy(state_.data(), frame, kPictureBytes);
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || step_bytes_ > kStepBudget)) drop_oldest();
}

void History::drop_oldest() {
    step_bytes_ -= steps_.front().size();
    steps_.pop_front();
    if (done_ > 0) --done_;
}

bool History::undo(std::uint8_t* frame) {
    if (!colouring_ || !has_state_ || done_ == 0) return false;
    --done_;
    apply_step(steps_[done_], state_.data());
    std::memcpy(frame, state_.data(), kPictureBytes);
    ++revision_;
    waiting_ = false;
    return true;
}

bool History::redo(std::uint8_t* frame) {
    if (!colouring_ || !has_state_ || done_ == steps_.size()) return false;
    apply_step(steps_[done_], state_.data());
    ++done_;
    std::memcpy(frame, state_.data(), kPictureBytes);
    ++revision_;
    waiting_ = false;
    return true;
}

std::vector<const std::vector<std::uint8_t>*> History::steps_in_effect() const {
    std::vector<const std::vector<std::uint8_t>*> in_effect;
    in_effect.reserve(done_);
    for (std::size_t i = 0; i < done_; ++i) in_effect.push_back(&steps_[i]);
    return in_effect;
}

bool History::bring_back(const std::vector<std::uint8_t>& rows, std::vector<std::vector<std::uint8_t>> steps) {
    if (!colouring_ || !has_state_ || !steps_.empty() || rows.size() != kPictureBytes) return false;
    for (auto& step : steps) {
        step_bytes_ += step.size();
        steps_.push_back(std::move(step));
    }
    // Left as the fresh picture is, the earlier colouring needs no step of its
    // own, and there is nothing new for the first undo to bring back.
    std::vector<std::uint8_t> bridge = encode(rows.data(), state_.data());
    waiting_ = !bridge.empty();
    if (waiting_) {
        step_bytes_ += bridge.size();
        steps_.push_back(std::move(bridge));
    }
    done_ = steps_.size();
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || step_bytes_ > kStepBudget)) drop_oldest();
    return true;
}

std::size_t History::bytes_used() const {
    std::size_t bytes = sizeof *this + state_.capacity();
    for (const auto& step : steps_) bytes += sizeof step + step.capacity();
    return bytes;
}

History& history() {
    static History the_history;
    return the_history;
}

}  // namespace colourings
