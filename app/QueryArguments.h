// A page address's query string read as the game's command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// `?autoplay&frames=3000&seed=3` is `--autoplay --frames 3000 --seed 3`: the page takes the flags
/// that mean something in a browser, spelled as on the command line without the dashes, and
/// CommandLine::parse checks their values as it does for the desktop. Names and values are
/// percent-decoded ('+' is a space). Anything else in the query (flags of the desktop only, unknown
/// names, empty parts) is left out and named in `ignored`, so a stray parameter never stops the game.
struct QueryArguments {
    std::vector<std::string> args;
    std::vector<std::string> ignored;

    /// `query` with or without its leading '?'.
    static QueryArguments parse(std::string_view query);
};
