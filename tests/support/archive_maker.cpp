/*
 * Builds archives on disk from a list of members and lists a folder tree for comparison. LHA
 * output is put together in memory by lha_bytes and written in one go; the other formats go
 * through a libarchive writer. That writer needs a fixed order: format and options, then open,
 * then each header followed by its data, then close. check turns a libarchive failure into an
 * exception, and the owning pointers free the writer and the current entry when one is thrown.
 */
#include "tests/support/archive_maker.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

// CRC-16 as LHA uses it: the ARC polynomial, reflected, starting from 0.
uint16_t crc16(const std::string& bytes) {
    uint16_t crc = 0;
    for (unsigned char b : bytes) {
        crc ^= b;
        // The lowest bit leaves first, and a 1 leaving folds the polynomial back in. The single
        // byte 0x01 goes from 0x0001 to 0xA001 on the first step and ends as 0xC0C1 after eight.
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// Appends the low byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Level-0 headers and the "-lh0-" (stored) method, then the end mark.
std::string lha_bytes(const std::vector<Member>& members) {
    std::string out;
    for (const Member& m : members) {
        if (m.kind != Member::Kind::File) throw std::runtime_error("LHA: files only");
        std::string h = "-lh0-";
        // Packed size, then original size: they are equal because a stored member is not
        // compressed.
        put32(h, static_cast<uint32_t>(m.bytes.size()));
        put32(h, static_cast<uint32_t>(m.bytes.size()));
        // The date sits in the high half and the time in the low half, in DOS form: 44 << 9 | 1 <<
        // 5 | 1 is 0x5821, giving 0x58210000.
        put32(h, (uint32_t{(2024 - 1980) << 9 | 1 << 5 | 1} << 16));  // 1 January 2024, midnight
        h += '\x20';                                                  // archive bit
        // Appended as a char, because a string literal holding just a NUL would add nothing.
        h += '\x00';                                                  // level 0
        h += static_cast<char>(m.name.size());
        h += m.name;
        uint16_t crc = crc16(m.bytes);
        h += static_cast<char>(crc & 0xFF);
        h += static_cast<char>(crc >> 8);
        // The sum covers the whole of h, so it is taken after the name and CRC are in. The length
        // and sum bytes written before h are not counted.
        unsigned sum = 0;
        for (unsigned char b : h) sum += b;
        // One byte holds the header's length. The fixed fields take 22 bytes, so a name may have
        // at most 233.
        out += static_cast<char>(h.size());
        out += static_cast<char>(sum & 0xFF);
        out += h;
        out += m.bytes;
    }
    // A zero where the next header's length would stand ends the archive; with no members it is
    // the entire output.
    out += '\0';
    return out;
}

struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

// ARCHIVE_OK and ARCHIVE_WARN pass, anything lower throws. libarchive may have no message to give,
// hence the "?" in place of a null pointer.
void check(archive* a, int r, const char* what) {
    if (r < ARCHIVE_WARN)
        throw std::runtime_error(std::string(what) + ": " +
                                 (archive_error_string(a) ? archive_error_string(a) : "?"));
}

}  // namespace

void write_archive(const std::string& path, ArchiveFormat format,
                   const std::vector<Member>& members, const std::string& passphrase) {
    if (format == ArchiveFormat::Lha) {
        std::ofstream(path, std::ios::binary) << lha_bytes(members);
        return;
    }
    std::unique_ptr<archive, WriterDeleter> w(archive_write_new());
    archive* a = w.get();
    switch (format) {
        case ArchiveFormat::Zip:
            check(a, archive_write_set_format_zip(a), "zip");
            break;
        case ArchiveFormat::ZipStored:
            check(a, archive_write_set_format_zip(a), "zip");
            check(a, archive_write_set_options(a, "zip:compression=store"), "store");
            break;
        case ArchiveFormat::SevenZip:
            check(a, archive_write_set_format_7zip(a), "7zip");
            break;
        case ArchiveFormat::Tar:
            check(a, archive_write_set_format_pax_restricted(a), "tar");
            break;
        case ArchiveFormat::TarGz:
            check(a, archive_write_set_format_pax_restricted(a), "tar");
            check(a, archive_write_add_filter_gzip(a), "gzip");
            break;
        // LHA has returned above; the case keeps the switch complete over the enum.
        case ArchiveFormat::Lha:
            break;
    }
    // One repeated member is enough to set the level, which then holds for the whole archive.
    const bool repeats =
        std::any_of(members.begin(), members.end(), [](const Member& m) { return m.repeat > 1; });
    if (repeats && (format == ArchiveFormat::Zip || format == ArchiveFormat::ZipStored))
        check(a, archive_write_set_options(a, "zip:compression-level=1"), "level");
    if (!passphrase.empty()) {
        check(a, archive_write_set_options(a, "zip:encryption=zipcrypt"), "encryption");
        check(a, archive_write_set_passphrase(a, passphrase.c_str()), "passphrase");
    }
    check(a, archive_write_open_filename(a, path.c_str()), "open");
    for (const Member& m : members) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(),
                                                                   archive_entry_free);
        archive_entry_set_pathname(e.get(), m.name.c_str());
        // Midnight UTC on 1 January 2024, the same date as the LHA headers carry.
        archive_entry_set_mtime(e.get(), 1704067200, 0);
        archive_entry_set_perm(e.get(), 0644);
        if (m.kind == Member::Kind::Folder) {
            archive_entry_set_filetype(e.get(), AE_IFDIR);
        } else if (m.kind == Member::Kind::Link) {
            archive_entry_set_filetype(e.get(), AE_IFLNK);
            // For a link, bytes holds the target path and no data follows the header.
            archive_entry_set_symlink(e.get(), m.bytes.c_str());
        } else {
            archive_entry_set_filetype(e.get(), AE_IFREG);
            // The header carries the size, so it is worked out before any data is written: 4 bytes
            // repeated 3 times give 12. A sparse_size overrides that product and must be at least
            // bytes.size(); with 1000 and 4 bytes, the data region starts at 996.
            const uint64_t size = m.sparse_size ? m.sparse_size : m.bytes.size() * m.repeat;
            archive_entry_set_size(e.get(), static_cast<la_int64_t>(size));
            if (m.sparse_size)
                archive_entry_sparse_add_entry(
                    e.get(), static_cast<la_int64_t>(m.sparse_size - m.bytes.size()),
                    static_cast<la_int64_t>(m.bytes.size()));
        }
        check(a, archive_write_header(a, e.get()), "header");
        // archive_write_data returns a count or a negative code, so a failure is passed to check
        // as ARCHIVE_FATAL to make it throw.
        for (uint64_t i = 0; m.kind == Member::Kind::File && !m.bytes.empty() && i < m.repeat; ++i)
            if (archive_write_data(a, m.bytes.data(), m.bytes.size()) < 0)
                check(a, ARCHIVE_FATAL, "data");
    }
    // Closed explicitly so that a failure while finishing the file is reported; the deleter
    // ignores the result of archive_write_free.
    check(a, archive_write_close(a), "close");
}

// Folders are listed as well as files. Directory iteration has no set order, so the sort is what
// makes two listings comparable.
std::vector<std::string> names_under(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        out.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace testing_support
