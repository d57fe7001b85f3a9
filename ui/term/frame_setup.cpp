// The writer's set-up from the description: one rendition for each look
// an attribute can take, the glyph of every byte, the strings that set
// attributes and colours, and whether the terminal repeats a character.
#include <array>

#include "ui/cp437.h"
#include "ui/term/frame_writer.h"

namespace ui::term {

namespace {

// The parameters of an ECMA-48 SGR sequence ("\E[1m" gives "1").
bool sgr_params(const std::string& s, std::string& params) {
    if (s.size() < 3 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return false;
    for (std::size_t i = 2; i + 1 < s.size(); ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || s[i] == ';' || s[i] == ':')) return false;
    params = s.substr(2, s.size() - 3);
    return true;
}

// Splits the reset into its SGR sequence and whatever else it does.
bool split_reset(const std::string& s, std::string& tail) {
    for (std::size_t at = s.find("\x1b["); at != std::string::npos; at = s.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == ';')) ++end;
        if (end < s.size() && s[end] == 'm') {
            tail = s.substr(0, at) + s.substr(end + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

FrameWriter::FrameWriter(const TermDescription& d, bool utf8, const ColourSetup& colours) : m_d(d) {
    set_up_renditions(colours);
    set_up_glyphs(utf8);
    set_up_sgr();
    set_up_repeat();
}

void FrameWriter::set_up_renditions(const ColourSetup& colours) {
    m_rends.assign(1, Rend{});
    // Renditions by their look, in a table of twice the 512 attributes'
    // room; key 0 is the terminal's own colours.
    constexpr std::size_t kSlots = 1024;
    std::array<uint32_t, kSlots> keys{};  // key + 1; 0 for a free slot
    std::array<uint16_t, kSlots> ids{};
    auto id_of = [&](uint32_t key, const Rend& r) {
        std::size_t at = (key * 2654435761u) % kSlots;
        while (keys[at] != 0 && keys[at] != key + 1) at = (at + 1) % kSlots;
        if (keys[at] == 0) {
            keys[at] = key + 1;
            ids[at] = static_cast<uint16_t>(m_rends.size());
            m_rends.push_back(r);
        }
        return ids[at];
    };
    keys[0] = 1;  // key 0 hashes to slot 0
    ids[0] = kDefault;
    for (int blink = 0; blink < 2; ++blink)
        for (int a = 0; a < 256; ++a) {
            TermStyle s = style_for(static_cast<uint8_t>(a), blink != 0, colours);
            Rend r;
            r.fg = static_cast<int16_t>(s.fg);
            r.bg = static_cast<int16_t>(s.bg);
            r.bold = s.bold;
            r.blink = s.blink;
            r.reverse = s.reverse;
            r.erase = r.reverse || (colours.blink_is_bright_background && r.blink) ? -1 : r.bg + 1;
            uint32_t key = static_cast<uint32_t>(r.fg + 1) << 16 |
                           static_cast<uint32_t>(r.bg + 1) << 4 | r.bold << 2 | r.blink << 1 |
                           r.reverse;
            m_rend_of[blink * 256 + a] = id_of(key, r);
        }
}

void FrameWriter::set_up_glyphs(bool utf8) {
    if (utf8) {
        // Every byte its own glyph, but the blanks 0, 32 and 255.
        static constexpr std::array<Glyph, 256> kUtf8 = [] {
            std::array<Glyph, 256> t{};
            for (int c = 0; c < 256; ++c) {
                Utf8Glyph u = cp437_utf8_glyph(static_cast<uint8_t>(c));
                Glyph& g = t[static_cast<std::size_t>(c)];
                for (int i = 0; i < 4; ++i) g.bytes[i] = i < u.len ? u.bytes[i] : '\0';
                g.len = u.len;
                g.blank = u.len == 1 && u.bytes[0] == ' ';
                g.canon = static_cast<uint8_t>(g.blank ? ' ' : c);
            }
            return t;
        }();
        m_glyphs = kUtf8;
        m_space_neutral = false;
        return;
    }
    // The line-drawing letters the terminal has, and what it wants sent for them.
    std::array<char, 128> acs_map{};
    bool have_acs = !m_d.smacs.empty() && !m_d.rmacs.empty();
    for (std::size_t i = 0; have_acs && i + 1 < m_d.acsc.size(); i += 2) {
        auto from = static_cast<unsigned char>(m_d.acsc[i]);
        auto to = static_cast<unsigned char>(m_d.acsc[i + 1]);
        if (from < 128 && to >= 0x20 && to < 0x7F) acs_map[from] = static_cast<char>(to);
    }
    m_space_neutral = m_d.smacs == "\x0e" || m_d.smacs == "\x1b(0";
    // The first byte drawn as each character, in and out of the line-drawing set.
    std::array<int16_t, 256> first;
    first.fill(-1);
    for (int c = 0; c < 256; ++c) {
        Glyph& g = m_glyphs[static_cast<std::size_t>(c)];
        Standin s = cp437_standin(static_cast<uint8_t>(c));
        char mapped = s.acs != 0 ? acs_map[static_cast<unsigned char>(s.acs)] : 0;
        g.acs = mapped != 0;
        char ch = g.acs ? mapped : s.ascii;
        ch = ch >= 0x20 && ch < 0x7F ? ch : ' ';
        g.bytes[0] = ch;
        g.len = 1;
        g.blank = !g.acs && ch == ' ';
        int16_t& f = first[static_cast<std::size_t>((g.acs ? 128 : 0) + ch)];
        if (f < 0) f = static_cast<int16_t>(c);
        g.canon = static_cast<uint8_t>(f);
    }
}

void FrameWriter::set_up_repeat() {
    // Only the ECMA-48 form, the character and then CSI count-1 b, repeats
    // whatever character came before it, one of several bytes included.
    m_rep = m_d.rep.present() && m_d.rep('A', 3) == "A\x1b[2b" && m_d.rep('z', 300) == "z\x1b[299b";
}

void FrameWriter::set_up_sgr() {
    std::string reset_tail;
    m_csi_sgr = split_reset(m_d.sgr0, reset_tail);
    auto attr = [&](const std::string& s, std::string& p) {
        if (s.empty()) return;
        if (!sgr_params(s, p)) m_csi_sgr = false;
    };
    attr(m_d.bold, m_bold_p);
    attr(m_d.blink, m_blink_p);
    attr(m_d.rev, m_rev_p);
    for (const Rend& r : m_rends) {
        for (auto [colour, cap, params] :
             {std::tuple{r.fg, &m_d.setaf, &m_fg_p}, std::tuple{r.bg, &m_d.setab, &m_bg_p}}) {
            if (colour < 0 || !(*params)[colour].empty()) continue;
            std::string s = (*cap)(colour), p;
            if (!sgr_params(s, p)) m_csi_sgr = false;
            (*params)[colour] = p;
        }
    }
    if (m_csi_sgr) {
        m_reset_tail = reset_tail;
    } else {
        // Not all in ECMA-48 form: the description's own strings, one by one.
        m_reset_tail = m_d.sgr0;
        m_bold_p = m_d.bold;
        m_blink_p = m_d.blink;
        m_rev_p = m_d.rev;
        for (const Rend& r : m_rends) {
            if (r.fg >= 0) m_fg_p[r.fg] = m_d.setaf(r.fg);
            if (r.bg >= 0) m_bg_p[r.bg] = m_d.setab(r.bg);
        }
    }
    // What a change to each rendition costs at most, for weighing scrolls.
    const std::size_t frame = m_csi_sgr ? 3 : 0;
    m_sgr_size.assign(m_rends.size(), 0);
    for (std::size_t i = 0; i < m_rends.size(); ++i) {
        const Rend& r = m_rends[i];
        std::size_t n = frame + (r.fg >= 0 ? m_fg_p[r.fg].size() + 1 : 0) +
                        (r.bg >= 0 ? m_bg_p[r.bg].size() + 1 : 0) +
                        (r.bold ? m_bold_p.size() + 1 : 0) + (r.blink ? m_blink_p.size() + 1 : 0) +
                        (r.reverse ? m_rev_p.size() + 1 : 0);
        m_sgr_size[i] = static_cast<uint16_t>(std::min<std::size_t>(n, 0xFFFF));
    }
}

}  // namespace ui::term
