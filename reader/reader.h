// The reader program: its shared variables under their own names, and the
// procedures of the main program, the opening screen, the loaders, both
// menus and the viewer. One Reader is one run; a test can make several.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/find.h"
#include "reader/folder_source.h"
#include "reader/issue_source.h"
#include "reader/limits.h"
#include "reader/magazine_file.h"
#include "reader/runtime_error.h"
#include "ui/heap.h"
#include "ui/ui.h"

namespace reader {

// The reader's pick-list colours.
// The character of the background pattern, a light shade.
constexpr uint8_t kBackgroundChar = 176;

// White on blue, yellow on blue, white on green, white on red, then black on light grey.
constexpr ui::PICKCOLORARRAY PICKCOLORS1{
    ui::attr(ui::WHITE, ui::BLUE),      ui::attr(ui::YELLOW, ui::BLUE),
    ui::attr(ui::WHITE, ui::GREEN),     ui::attr(ui::WHITE, ui::RED),
    ui::attr(ui::BLACK, ui::LIGHTGRAY), ui::attr(ui::BLACK, ui::LIGHTGRAY),
    ui::attr(ui::BLACK, ui::LIGHTGRAY)};

class Reader {
  public:
    // Issues are looked up and read in source.
    explicit Reader(ui::Ui& ui, IssueSource& source = current_directory())
        : m_ui(ui), m_source(source) {}

    // The whole run: start-up, the reading loop and shut-down. Returns the
    // exit code; a fatal stop throws RuntimeError.
    int run();

    // ---- Shared variables ----
    uint16_t CHOICE = 0;
    std::string FILETOREAD;
    uint16_t STARTLINE = 0;
    bool NOTENOUGHMEMORY = false;
    std::string INPUT;
    MagazineFile FILEVAR;                        // open only while a load runs
    std::array<ui::HeapRef, kMaxLines + 1> S{};  // 1-based; S[0] unused
    uint16_t TOTALLINES = 0;
    uint16_t K = 0;
    ui::HeapRef TITLEARRAY = ui::kNullRef;
    ui::HeapRef TITLEARRAYINDEX = ui::kNullRef;
    ui::HeapRef TITLEARRAYPROMPT = ui::kNullRef;
    uint16_t TOTALPICKS = 0;
    uint16_t LISTWIDTH = 0;
    uint8_t UPPERLEFT = 0;
    ui::HeapRef LRWARRAY = ui::kNullRef;

    // ---- Procedures ----
    void OPENINGSCREEN();
    void LRWPICK();
    std::string LRWPICKLIST(uint16_t n);
    void DUMMYPROMPT(uint16_t n);
    void LOADTITLEARRAY();
    void LOADLINES();
    void DISPOSELINES();
    void TITLEPICK();
    std::string TITLEPICKLIST(uint16_t n);
    void TITLEPROMPT(uint16_t n);
    void DISPLAYPICK();

    // Start-up steps 1..9 and shut-down steps 20..23, apart for tests.
    void start_up();
    void shut_down();
    // Steps 10..19, once; false when the issue menu was left.
    bool reading_step();

    // The issue's file name, "LRW-" + FILETOREAD + ".TXT".
    std::string file_name() const { return "LRW-" + FILETOREAD + ".TXT"; }
    // Line i of the store; empty for a null entry or one past TOTALLINES.
    std::string line(uint16_t i) const;
    // The same line, as it is kept, without a copy.
    std::string_view line_view(uint16_t i) const;

    // The index arrays live in heap blocks; these read and write entry i (1-based).
    std::string title(uint16_t i) const;
    void set_title(uint16_t i, const std::string& s);
    uint16_t title_index(uint16_t i) const;
    void set_title_index(uint16_t i, uint16_t v);
    char title_prompt(uint16_t i) const;
    void set_title_prompt(uint16_t i, char c);

    ui::Ui& ui() { return m_ui; }

    // ---- Finding ----
    // F7 in the issue menu: finds a text in every issue and lists the hits.
    void find_in_every_issue();
    FindMemory& find_memory() { return m_find; }

  private:
    // The find window: the text to find, or nothing when it was left.
    std::optional<std::string> find_window(const std::string& title);
    // A message window of centred rows; the key that closes it stays queued.
    void find_message(const std::vector<std::string>& rows);
    // The viewer's side: a find key's new top line, and the marks of what
    // was found, drawn once after the text (true when there were any).
    void viewer_find_start();
    uint16_t viewer_find(uint16_t code, uint16_t top);
    bool viewer_find_marks(uint16_t top);
    std::string_view held_line(uint16_t i) const;
    struct Search;
    void search_every_issue(const Matcher& m, Search& found);
    void open_hit(const Hit& hit);

    void not_found_window();
    void notice_window();
    // The whole screen in the background pattern, as between screens.
    void paint_background();
    void wait_any();          // wait until a key waits or a button is down, read nothing
    void close_on_any_key();  // a message window's wait, pause and removal
    void shortage();          // the shortage procedure of both loaders
    // The issue did not fit the line store or the index, or ran on past
    // what is read of a file.
    void cut_message(bool past_limit);
    // The loaders' message window, removable even with the heap full.
    void message_window();
    void remove_message_window();
    void load(bool indexed);

    ui::Ui& m_ui;
    IssueSource& m_source;
    // The screen beneath a message window the heap had no room to save.
    std::optional<ui::Screen> m_beneath;
    FindMemory m_find;
};

// main()'s entry: one run on a console and a clock, with its own heap,
// reading the issues in source.
int run_reader(ui::Console& console, ui::Clock& clock, IssueSource& source,
               std::size_t heap_size = ui::Heap::kDefaultSize);

}  // namespace reader
