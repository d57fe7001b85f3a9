// Writes a small archive for the browser tests with the tests' own archive
// writer, for the formats Python cannot write (7-Zip, LHA):
//   make_archive FORMAT OUT NAME=FILE...   (FORMAT: 7z, lha, zip, tar, tgz)
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/archive_maker.h"

using testing_support::ArchiveFormat;

int main(int argc, char** argv) {
    const std::map<std::string, ArchiveFormat> formats = {{"7z", ArchiveFormat::SevenZip},
                                                          {"lha", ArchiveFormat::Lha},
                                                          {"zip", ArchiveFormat::Zip},
                                                          {"tar", ArchiveFormat::Tar},
                                                          {"tgz", ArchiveFormat::TarGz}};
    if (argc < 3 || !formats.contains(argv[1])) {
        std::fprintf(stderr, "usage: make_archive 7z|lha|zip|tar|tgz OUT NAME=FILE...\n");
        return 2;
    }
    std::vector<testing_support::Member> members;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        auto eq = arg.find('=');
        if (eq == std::string::npos) return 2;
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (!in) return 1;
        members.push_back({arg.substr(0, eq), bytes.str()});
    }
    try {
        testing_support::write_archive(argv[2], formats.at(argv[1]), members);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_archive: %s\n", e.what());
        return 1;
    }
    return 0;
}
