// The colouring's history: the picture rows of the colouring screen as they
// were at each click wait, kept as what changed from one wait to the next, so
// that changes can be taken back (undo) and put back (redo) exactly, pixel for
// pixel. It knows no backend; any backend's command keys reach it through the
// command path (commands.h), and the device's hooks tell it of clears and
// click waits (features.cpp).
//
// The program keeps no record of its picture, so the history follows only
// what the program draws, by two rules:
//  - The program clears the whole screen exactly twice for each visit of its
//    chooser, when it opens and again when it closes (just before the chosen
//    picture is drawn), and at no other time (the ClearRule tests in
//    tests/unit/history_test.cpp hold the program to it). So every
//    whole-screen clear starts a new, empty history, and between the clear
//    that opens the chooser and the one that closes it the screen is the
//    chooser's: there the history records nothing and undo and redo do nothing.
//    One more whole-screen clear anywhere would swap the two for good.
//  - On the colouring screen, every change of the picture rows (0 to 399) seen
//    at a click wait is one step: a fill changes one region; a wipe ("SIL")
//    draws the picture rows again. Picking a colour changes only the rows below
//    and is no step. The first click wait of a history takes its starting state.
//
// Undo and redo write the picture rows back into the frame; the rows below
// (the colour bar) stay as they are. A new step after an undo drops the steps
// that were taken back. Steps are stored as run-length coded differences,
// typically a few hundred bytes for a fill of a line drawing.
//
// A colouring kept from an earlier run (colouring_store.h) can be put before
// the fresh picture's starting state: its steps, then one step from the state
// it was left in to the fresh picture. The first undo then brings that
// colouring back, further undos go into its steps, and a new fill simply
// follows, as after any step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "dos/backend.h"

namespace colourings {

class History {
public:
    // At most this many steps are kept; the oldest go first.
    static constexpr std::size_t kMaxSteps = 1000;
    // The steps' stored changes are kept under this many bytes (the oldest go
    // first); only pictures of noise come near it within kMaxSteps.
    static constexpr std::size_t kStepBudget = 7u << 20;

    // The whole screen was cleared (see the rules above).
    void screen_cleared();
    // The program waits for a click on `frame` (kScreenWidth * kScreenHeight
    // colour indexes): records a step when the picture rows changed.
    void at_click_wait(const std::uint8_t* frame);
    // Takes back / puts back one step, writing the picture rows into `frame`.
    // False (and the frame untouched) when there is nothing to take or put back,
    // or on the chooser's screen.
    bool undo(std::uint8_t* frame);
    bool redo(std::uint8_t* frame);

    // True while the colouring screen is shown (from the start, or since the
    // clear that closed the chooser).
    bool on_colouring_screen() const { return colouring_; }
    std::size_t undo_steps() const { return done_; }
    std::size_t redo_steps() const { return steps_.size() - done_; }
    // Bytes of memory the history holds: the last state and every stored step.
    std::size_t bytes_used() const;

    // Back to the start of the program: the colouring screen, empty.
    void reset();

    // True once the first click wait of this history took its starting state.
    bool has_start() const { return has_state_; }
    // The picture rows as they are now (platform::kPictureBytes, valid once has_start()).
    const std::vector<std::uint8_t>& state() const { return state_; }
    // The steps in effect, oldest first (what a kept record holds), valid
    // until the history changes.
    std::vector<const std::vector<std::uint8_t>*> steps_in_effect() const;
    // Counts every new step, undo and redo: what is kept is up to date while
    // it has not changed.
    std::uint64_t revision() const { return revision_; }

    // Puts an earlier colouring (`rows`, left after `steps`) before the fresh
    // starting state, so that the first undo brings it back exactly. Only
    // right after the starting state was taken (no step yet); false otherwise.
    bool bring_back(const std::vector<std::uint8_t>& rows, std::vector<std::vector<std::uint8_t>> steps);
    // True from bring_back until the next step, undo or redo: the first undo
    // would bring the earlier colouring back.
    bool colouring_waiting() const { return waiting_; }

private:
    void drop_oldest();

    bool colouring_ = true;
    bool has_state_ = false;
    std::vector<std::uint8_t> state_;               // picture rows at the current step
    std::deque<std::vector<std::uint8_t>> steps_;   // run-length coded differences
    std::size_t done_ = 0;                          // steps_[0, done_) are in effect
    std::size_t step_bytes_ = 0;
    std::uint64_t revision_ = 0;
    bool waiting_ = false;
};

// A step as the history stores it: the difference that turns `from` into `to`
// (platform::kPictureBytes each), empty when they are equal.
std::vector<std::uint8_t> step_between(const std::uint8_t* from, const std::uint8_t* to);
// The same step appended to `out`.
void append_step_between(std::vector<std::uint8_t>& out, const std::uint8_t* from, const std::uint8_t* to);
// Applies a step of outside bytes to `rows` (platform::kPictureBytes) if it is well
// formed: every number complete, every run inside the rows, and every byte it
// touches a colour index (0 to 15) afterwards. False, with `rows` left in an
// unspecified state, when it is not.
bool apply_step_checked(const std::uint8_t* step, std::size_t size, std::uint8_t* rows);

// The history of the running program, fed through the device's hooks (features.cpp).
History& history();

}  // namespace colourings
