// The commands' names and which of them this platform offers.
#include "commands/commands.h"

#include <array>
#include <iterator>

namespace commands {

namespace {

constexpr std::string_view kNames[] = {"undo", "redo", "keep", "toggle_full_screen", "leave_full_screen", "print"};
static_assert(std::size(kNames) == static_cast<std::size_t>(Command::Print) + 1,
              "kNames has one name for each Command, in the enum's order");

// Printing only where the app puts a printer in.
std::array<bool, std::size(kNames)> g_offered = {true, true, true, true, true, false};

}  // namespace

std::string_view command_name(Command command) { return kNames[static_cast<std::size_t>(command)]; }

bool command_offered(Command command) { return g_offered[static_cast<std::size_t>(command)]; }

void offer_command(Command command, bool offered) { g_offered[static_cast<std::size_t>(command)] = offered; }

std::size_t command_count() { return std::size(kNames); }

std::optional<Command> command_from_id(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= std::size(kNames)) return std::nullopt;
    return static_cast<Command>(id);
}

}  // namespace commands
