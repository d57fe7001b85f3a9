// Names shown to the user: escaped on a terminal line, in CP437 on screen.
#include "reader/names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scratch_dir.h"

namespace {

// Control bytes become a backslash and three octal digits, 0x1b giving \033, and a backslash is
// doubled to keep the two apart. The NUL case passes its length, 5, because a string built from
// the literal alone would stop at the NUL. The csi literal is split so that \x9b does not take in
// the digits 31.
TEST(Names, EscapedAsLsDoesForTerminalLines) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain name.zip", "plain name.zip"},
        {"x\x1b]2;owned\x07\x1b[2J.zip", "x\\033]2;owned\\007\\033[2J.zip"},
        {"tab\there\nnewline", "tab\\011here\\012newline"},
        {"del\x7f", "del\\177"},
        {"back\\slash", "back\\\\slash"},
        {"Z\xc3\xbcrich \xe2\x94\x80", "Z\xc3\xbcrich \xe2\x94\x80"},  // UTF-8 stays
        {"csi\xc2\x9b"
         "31m",
         "csi\\302\\23331m"},                        // a C1 control in UTF-8
        {"latin1 \xe9t\xe9", "latin1 \\351t\\351"},  // not UTF-8
        {"cut \xe2\x94", "cut \\342\\224"},
        {"overlong \xc0\xaf", "overlong \\300\\257"},
        {std::string("nul\0x", 5), "nul\\000x"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(reader::escaped(name), shown) << shown;
}

// The width counts CP437 characters, one byte each, after conversion. A name too long for 29 keeps
// 13 at each end around three dots; a width of 3 has no room beside the dots, so the first three
// characters are given.
TEST(Names, ScreenNamesInCp437CutInTheMiddle) {
    const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
        {"ISSUES.ZIP", 29, "ISSUES.ZIP"},
        {"Z\xc3\xbcrich", 29, "Z\x81rich"},      // U+00FC is CP437 0x81
        {"\xe2\x98\x83 snow", 29, "? snow"},     // no snowman in CP437
        {"raw \xe9 byte", 29, "raw \xe9 byte"},  // no UTF-8: the byte's glyph
        {"esc\x1b", 29, "esc\x1b"},              // shown as its glyph, never a control
        {"abcdefghijklmnopqrstuvwxyz0123456789.zip", 29, "abcdefghijklm...123456789.zip"},
        {"abcdef", 3, "abc"},
    };
    for (const auto& [name, width, shown] : cases) {
        EXPECT_EQ(reader::screen_name(name, width), shown) << name;
        EXPECT_LE(reader::screen_name(name, width).size(), width);
    }
}

// The limit of 57 is for the whole sentence. The words around an archive's name take 30, so the
// long name is cut to 27: 12 characters, three dots and 12 more.
TEST(Names, NotFoundNamesThePlace) {
    using K = reader::PlaceName::Kind;
    const std::string long_name = "Lirrowen collection 1989-1994 (complete).zip";
    const std::vector<std::pair<reader::PlaceName, std::string>> cases = {
        {{K::CurrentDirectory, ""}, "was not found in the default directory."},
        {{K::Folder, "/home/me/My Zines/"}, "was not found in the folder My Zines."},
        {{K::Archive, "downloads/LRWALL.ZIP"}, "was not found in the archive LRWALL.ZIP."},
        {{K::Archive, long_name}, "was not found in the archive Lirrowen col...omplete).zip."},
    };
    for (const auto& [place, line] : cases) {
        EXPECT_EQ(reader::not_found_in(place, 57), line);
        EXPECT_LE(reader::not_found_in(place, 57).size(), 57u);
    }
}

// "." and "./" name nothing by themselves and are resolved against the current directory, so the
// test enters one with a known name. The last case climbs from there to the scratch directory.
TEST(Names, LastPartOfAPathAsGiven) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("My Zines");
    std::filesystem::current_path("My Zines");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"issues.zip", "issues.zip"},
        {"a/b/issues.zip", "issues.zip"},
        {"a/b/", "b"},
        {"/", "/"},
        {"//", "/"},
        {".", "My Zines"},
        {"./", "My Zines"},
        {"../My Zines/..", dir.path().filename().string()},
    };
    for (const auto& [path, part] : cases) EXPECT_EQ(reader::last_part(path), part) << path;
}

}  // namespace
