/*
 * Turns argv into a CommandLine and supplies the help and version texts. parse_command_line walks
 * the options with getopt_long and returns at the first help, version or error it meets, while
 * parse_issue and parse_text check the arguments of --print and --find as they come. The mode is
 * held aside until the leftover words have been checked for a PLACE, so action becomes List, Print
 * or Find only when the whole line is accepted. Nothing is printed here: errors travel back in
 * CommandLine::error. getopt_long works on global state, so two calls must not run at once.
 */
#include "reader/command_line.h"

#include <getopt.h>

#include "reader/limits.h"
#include "reader/names.h"
#include "ui/cp437.h"

namespace reader {

namespace {

constexpr const char* kProgram = "lirrowen";

// Values of the long options that have no letter.
enum LongOnly { kList = 256, kPrint, kFind };

// Any value without a case comes out as --find, so callers pass only values from kLong, and a new
// option needs its own case.
std::string option_name(int val) {
    switch (val) {
        case 'h':
            return "--help";
        case 'V':
            return "--version";
        case kList:
            return "--list";
        case kPrint:
            return "--print";
        default:
            return "--find";
    }
}

// N or N.M: issue N (1 to 23), article M of it.
bool parse_issue(const std::string& arg, CommandLine& cl) {
    std::size_t dot = arg.find('.');
    auto number = [](const std::string& s, int max, int& out) {
        // Five digits at most keep std::stoi, which throws on overflow, well inside int: 99999
        // converts and then fails against max. Signs, blanks and a second dot count as non-digits,
        // so "7." fails on its empty article and "7.1.2" on "1.2".
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(s);
        return out <= max;
    };
    int issue = 0, article = 0;
    if (!number(arg.substr(0, dot), 65535, issue)) return false;
    if (dot != std::string::npos && !number(arg.substr(dot + 1), 65535, article)) return false;
    // Stored only once both halves have passed, so a refused argument leaves cl as it was. Article
    // 0 is valid; a missing one stays nullopt, which means the whole issue.
    cl.issue = issue;
    if (dot != std::string::npos) cl.article = article;
    return true;
}

// The text to find, from the locale's UTF-8 into CP437; an error line when
// it cannot be.
std::optional<std::string> parse_text(const std::string& arg, std::string& text) {
    if (arg.empty()) return error_line("--find needs a text to look for");
    text.clear();
    for (std::size_t i = 0; i < arg.size();) {
        const auto b = static_cast<unsigned char>(arg[i]);
        // The high bits of the lead byte tell how many bytes follow. A stray continuation byte
        // such as 0x80 gives -1, which has to be tested before the cast in the next check would
        // turn it into a huge number.
        const int extra = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= arg.size())
            return error_line("the text to find is not UTF-8");
        // The mask keeps the lead byte's own 5, 4 or 3 bits of the character. For the bytes C3 A9,
        // C3 & 1F is 3, and 3 << 6 | 29 gives U+00E9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(arg[i + k]);
            if ((cont & 0xC0) != 0x80) return error_line("the text to find is not UTF-8");
            c = c << 6 | (cont & 0x3F);
        }
        // Two bytes can also spell an ASCII character: C1 81 decodes to 41, the letter A. That
        // form is refused, so ASCII is taken only as a single byte.
        if (extra > 0 && c < 0x80) return error_line("the text to find is not UTF-8");
        // ASCII is CP437's own; everything else is looked up by its glyph.
        std::optional<uint8_t> ch =
            c < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(c)) : ui::cp437_from_unicode(c);
        if (!ch)
            return error_line("the text to find holds " + quoted(arg.substr(i, extra + 1)) +
                              ", which CP437 does not have");
        text += static_cast<char>(*ch);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return std::nullopt;
}

}  // namespace

// The first thing that settles the outcome wins: --list --help gives Help, but --list --print 3
// --help stops at the second mode. getopt_long normally moves other words behind the options, so
// PLACE may stand before or after them.
CommandLine parse_command_line(int argc, char* const argv[]) {
    // The null flag pointers make getopt_long return the last column; the row of zeros ends the
    // table.
    static const option kLong[] = {
        {"help", no_argument, nullptr, 'h'},         {"version", no_argument, nullptr, 'V'},
        {"list", no_argument, nullptr, kList},       {"print", required_argument, nullptr, kPrint},
        {"find", required_argument, nullptr, kFind}, {nullptr, 0, nullptr, 0}};
    CommandLine cl;
    // The copy returned still holds whatever was parsed before the error, so action has to be
    // looked at before the other fields.
    auto fail = [&cl](std::string line) {
        cl.action = CommandLine::Action::Error;
        cl.error = std::move(line);
        return cl;
    };
    // getopt keeps its state in globals: start afresh and say nothing itself.
    optind = 0;
    opterr = 0;
    std::optional<int> mode;
    for (;;) {
        // With no leading colon in "hV", a missing argument and an unknown option both come back
        // as '?'; optopt tells them apart below.
        int c = getopt_long(argc, argv, "hV", kLong, nullptr);
        if (c == -1) break;
        if (c == 'h') {
            cl.action = CommandLine::Action::Help;
            return cl;
        }
        if (c == 'V') {
            cl.action = CommandLine::Action::Version;
            return cl;
        }
        if (c == kList || c == kPrint || c == kFind) {
            if (mode)
                return fail(error_line("only one of --list, --print and --find, but " +
                                       option_name(c) + " follows " + option_name(*mode)));
            mode = c;
            // parse_issue checks only the form and lets 0 through, so the range of issues is
            // enforced here. Whether the issue has an article M is not known yet.
            if (c == kPrint && (!parse_issue(optarg, cl) || cl.issue < 1 || cl.issue > kIssues))
                return fail(error_line(quoted(optarg) + ": --print takes an issue number N (1 to " +
                                       std::to_string(kIssues) + ") or N.M for its article M"));
            if (c == kFind) {
                if (auto problem = parse_text(optarg, cl.text)) return fail(*problem);
            }
            continue;
        }
        // Here c is '?'. optopt holds the kLong value of a known option used wrongly, the letter
        // of an unknown short option, or 0 for an unknown long one.
        const bool known = optopt == 'h' || optopt == 'V' || optopt == kList || optopt == kPrint ||
                           optopt == kFind;
        // These two require an argument, so their error is a missing one; for the other known
        // options it is an unwanted one.
        if (known && (optopt == kPrint || optopt == kFind))
            return fail(error_line(option_name(optopt) + " needs " +
                                   (optopt == kPrint ? "an issue number" : "a text to look for")));
        if (known) {
            // --help=x: the long option came with an argument.
            std::string arg = argv[optind - 1];
            return fail(error_line(quoted(arg) + ": " + arg.substr(0, arg.find('=')) +
                                   " takes no argument"));
        }
        // A short option is named by its letter, a long one by the word given.
        std::string arg = optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                      : std::string(argv[optind - 1]);
        return fail(error_line("unknown option " + quoted(arg) + " (see lirrowen --help)"));
    }
    // optind now stands at the first word that is not an option. "lirrowen a --list b" is
    // reordered to "--list a b": optind is 2 and argc 4, so two words are left and b is reported.
    if (argc - optind > 1)
        return fail(error_line("only one PLACE can be read, but " + quoted(argv[optind + 1]) +
                               " follows " + quoted(argv[optind])));
    if (optind < argc) cl.place = argv[optind];
    // Without a mode, action keeps its default, Read.
    if (mode)
        cl.action = *mode == kList    ? CommandLine::Action::List
                    : *mode == kPrint ? CommandLine::Action::Print
                                      : CommandLine::Action::Find;
    return cl;
}

// Nothing ties this text to kLong or kProgram: a changed option or program name has to be changed
// here as well.
std::string usage_text() {
    return "Usage: lirrowen [-h | --help] [-V | --version] [PLACE]\n"
           "       lirrowen --list | --print N[.M] | --find TEXT [PLACE]\n"
           "Reads the Lirrowen electronic magazine, issues LRW-1.TXT to LRW-23.TXT.\n"
           "\n"
           "PLACE is a folder that holds the issue files, or an archive that holds\n"
           "them (ZIP, LHA/LZH, 7-Zip, tar and others); without it, the current folder.\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -V, --version    show the version and exit\n"
           "  --list           print every article: issue, article, kind, title (tabs)\n"
           "  --print N[.M]    print issue N, or its article M (0: before the first)\n"
           "  --find TEXT      print every line that holds TEXT, letter case aside, as\n"
           "                   LRW-N.TXT:LINE:ARTICLE:TITLE:TEXT; exit 1 if none does\n"
           "These three print UTF-8 and need no terminal.\n"
           "\n"
           "Keys: arrows, PgUp/PgDn move; Enter opens; Esc goes back (quits at the menu);\n"
           "/ or F7 finds in the text (n, N: next, previous); F7 in the issue menu finds\n"
           "in every issue.\n"
           "\n"
           "More in the manual: man lirrowen\n";
}

std::string version_text() {
    return std::string(kProgram) + " " + LIRROWEN_VERSION + "\n";
}

}  // namespace reader
