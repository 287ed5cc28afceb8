// The whole program on a headless screen, in a folder of its own, with its
// four COM ports pointed at pseudo-terminals (or at nothing).
#ifndef TESTS_PROGRAM_FIXTURE_H
#define TESTS_PROGRAM_FIXTURE_H

#include <tvision/tv.h>

#include "app/ora_main.h"
#include "headless_driver.h"
#include "serial_line_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProgramTest : public ::testing::Test {
protected:
    std::filesystem::path old = std::filesystem::current_path();
    TempFolder folder;
    std::filesystem::path dir = folder.path;
    THeadlessDriver *d = new THeadlessDriver(80, 25);
    std::unique_ptr<Pty> com[4];
    int starved = 0;

    void SetUp() override
    {
        std::filesystem::current_path(dir);
        TEventQueue::clear();
        TScreen::setDriver(d);
        d->onExhausted = [this] {
            if (++starved == 1)
                ADD_FAILURE() << "the program waits for input and the script is exhausted";
            if (starved > 50) {
                std::fputs("script exhausted and the program keeps waiting\n", stderr);
                std::abort();
            }
            d->key(kbEsc).key(kbF10);
        };
        ports(4);
    }
    void TearDown() override
    {
        TScreen::setDriver(nullptr);
        TEventQueue::clear();
        std::filesystem::current_path(old);
        EXPECT_EQ(starved, 0);
    }

    // COM1..COMn on pseudo-terminals, the others absent; or just the ones listed.
    void ports(int n)
    {
        std::vector<int> which;
        for (int i = 0; i < n; ++i)
            which.push_back(i);
        portsAt(which);
    }
    void portsAt(const std::vector<int> &which)
    {
        std::string dev[4];
        for (int i : which) {
            if (!com[i])
                com[i] = std::make_unique<Pty>();
            dev[i] = com[i]->slave;
        }
        setComDevices(dev[0], dev[1], dev[2], dev[3]);
    }

    void writeFile(const char *name, const std::vector<unsigned char> &bytes)
    {
        std::FILE *f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::vector<unsigned char> readFile(const char *name)
    {
        std::vector<unsigned char> bytes;
        if (std::FILE *f = std::fopen(name, "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF)
                bytes.push_back(static_cast<unsigned char>(c));
            std::fclose(f);
        }
        return bytes;
    }

    // The program from its start to F10: the information box closed, the
    // opened menu closed, then the script the test added.
    int run()
    {
        return oraMain();
    }
    void start() { d->key(kbEnter).key(kbEsc); }
    void quit() { d->key(kbF10); }

    // The screen as the program last drew it.
    std::string row(int y, int x = 0, int n = -1)
    {
        TScreen::flushScreen();
        return d->row(y, x, n);
    }
    bool shows(const std::string &utf8)
    {
        TScreen::flushScreen();
        return d->text().find(utf8) != std::string::npos;
    }
};

#endif
