#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "confirmation.h"
#include "csv_import.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "os/descriptor_io.h"
#include "os/replace_file.h"
#include "os/system_error.h"
#include "text_out.h"

namespace {

// Fifty rows are a few kilobytes; far more is no list of ours, and is not
// held in memory.
constexpr std::size_t csvLimit = 1u << 20;

// The text of the CSV, from standard input for "-". A pipe (a shell's
// <(...)) is read as a file is; a device or a folder is refused, and a
// FIFO nobody writes to reads as empty instead of waiting for a writer.
bool readCsv(const std::string &path, std::string &text)
{
    int fd = STDIN_FILENO;
    if (path != "-") {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            printError("%s: nem lehet megnyitni: %s", path.c_str(), os::systemErrorText(errno).c_str());
            return false;
        }
        struct stat st;
        std::string refused = ::fstat(fd, &st) != 0 ? os::systemErrorText(errno)
                              : S_ISDIR(st.st_mode) ? "ez egy mappa"
                              : !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) ? "nem közönséges fájl"
                                                                                : "";
        if (refused.empty() && S_ISFIFO(st.st_mode) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            refused = os::systemErrorText(errno);
        if (!refused.empty()) {
            printError("%s: nem lehet megnyitni: %s", path.c_str(), refused.c_str());
            ::close(fd);
            return false;
        }
    }
    const os::ReadResult r = os::readAll(fd, text, csvLimit);
    if (fd != STDIN_FILENO)
        ::close(fd);
    const char *name = path == "-" ? "a szabványos bemenet" : path.c_str();
    if (r.error) {
        printError("%s: olvasási hiba: %s", name, os::systemErrorText(r.error).c_str());
        return false;
    }
    if (r.overLimit) {
        printError("%s: több mint %zu bájt, nem az ora list --csv kimenete", name, csvLimit);
        return false;
    }
    return true;
}

// True when the program file is there to be replaced; false when there is
// none yet or it cannot be one (with the message, and the status 2).
bool existingFile(const std::string &path, bool &exists)
{
    struct stat st;
    exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        printError("%s: nem menthető: %s", path.c_str(), os::systemErrorText(errno).c_str());
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        printError("%s: nem menthető: %s", path.c_str(), S_ISDIR(st.st_mode) ? "ez egy mappa" : "nem közönséges fájl");
        return false;
    }
    return true;
}

} // namespace

int importCommand(const Arguments &a)
{
    const std::string csvPath = a.operands[0];
    const std::string path = a.operands.size() > 1 ? a.operands[1] : std::string(programFileName);

    std::string text;
    if (!readCsv(csvPath, text))
        return exitUsage;
    const CsvImport in = csvImport(text);
    if (!in.ok()) {
        for (const CsvRowError &e : in.errors)
            printError("%s:%d: %s", csvPath.c_str(), e.line, e.reason.c_str());
        printError("%s: %zu hibás sor; %s nem változott", csvPath.c_str(), in.errors.size(), path.c_str());
        return exitFailure;
    }

    bool exists = false;
    if (!existingFile(path, exists))
        return exitUsage;
    if (exists && !a.has("--yes")) {
        if (csvPath == "-") {
            // The CSV took standard input: there is nothing left to answer on.
            printError("%s: a fájl már létezik, a CSV pedig a szabványos bemenetről jön: a --yes kapcsoló adja "
                       "meg, hogy felülírható",
                       path.c_str());
            return exitUsage;
        }
        const std::string question = path + ": a fájl már létezik, az import felülírja.";
        int status = exitOk;
        if (!confirmed(a, question.c_str(), status, "megszakítva, a fájl nem változott"))
            return status;
    }

    unsigned char image[programFileSize];
    programFileImage(image, in.records);
    const os::ReplaceResult r = os::replaceFile(path, image, sizeof image);
    if (r.ok())
        return exitOk;
    printError("%s: %s: %s; a régi fájl változatlan", path.c_str(),
               r.status == os::ReplaceStatus::notOpened ? "nem lehet megnyitni írásra" : "az írás nem sikerült",
               os::systemErrorText(r.error).c_str());
    return exitUsage;
}
