// The reader program: its shared variables under their own names, and the
// procedures of the main program, the opening screen, the loaders, both
// menus and the viewer. One Reader is one run; a test can make several.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "reader/magazine_file.h"
#include "ui/heap.h"
#include "ui/ui.h"

namespace reader {

// A fatal stop: "Runtime error NNN at PLACE." and exit code NNN.
struct RuntimeError : std::runtime_error {
    RuntimeError(int code_, std::string place_)
        : std::runtime_error("Runtime error " + three_digits(code_) + " at " + place_ + "."),
          code(code_),
          place(std::move(place_)) {}
    static std::string three_digits(int n) {
        std::string s = std::to_string(n);
        while (s.size() < 3) s.insert(s.begin(), '0');
        return s;
    }
    int code;
    std::string place;
};

constexpr int kIssues = 23;
constexpr int kMaxLines = 10000;
constexpr int kMaxPicks = 250;
constexpr int kTitleLen = 58;
constexpr std::size_t kMemoryThreshold = 200;

// Byte sizes of the three index arrays and the issue menu's block.
constexpr std::size_t kTitleArrayBytes = kMaxPicks * (kTitleLen + 1);  // 14750
constexpr std::size_t kTitleIndexBytes = kMaxPicks * 2;                // 500
constexpr std::size_t kTitlePromptBytes = kMaxPicks;                   // 250
constexpr std::size_t kLrwEntryLen = 30;
constexpr std::size_t kLrwArrayBytes = 50 * (kLrwEntryLen + 1);  // 1550

// The reader's pick-list colours.
constexpr ui::PICKCOLORARRAY PICKCOLORS1{0x1F, 0x1E, 0x2F, 0x4F, 0x70, 0x70, 0x70};

class Reader {
  public:
    explicit Reader(ui::Ui& ui) : m_ui(ui) {}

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

    // The index arrays live in heap blocks; these read and write entry i (1-based).
    std::string title(uint16_t i) const;
    void set_title(uint16_t i, const std::string& s);
    uint16_t title_index(uint16_t i) const;
    void set_title_index(uint16_t i, uint16_t v);
    char title_prompt(uint16_t i) const;
    void set_title_prompt(uint16_t i, char c);

    ui::Ui& ui() { return m_ui; }

  private:
    void not_found_window();
    void notice_window();
    void wait_any();          // poll until a key waits or a button is down, read nothing
    void close_on_any_key();  // a message window's wait, pause and removal
    void shortage();          // the shortage procedure of both loaders
    void load(bool indexed);

    ui::Ui& m_ui;
    // Held during a load so the shortage message can save the screen beneath it.
    ui::HeapRef m_shortage_reserve = ui::kNullRef;
};

// main()'s entry: one run on a console and a clock, with its own heap.
int run_reader(ui::Console& console, ui::Clock& clock,
               std::size_t heap_size = ui::Heap::kDefaultSize);

}  // namespace reader
