/*
 * Holds the texts that explain the command line and the common exit for a bad one. Help and
 * version go to standard output, as the result that was asked for, while a usage error goes to
 * standard error, so a script that captures the output does not take it for data.
 */
#include "usage.h"

#include <cstdio>

#include "exit_codes.h"
#include "ora_version.h"
#include "text_out.h"

// The text is written out by hand and nothing ties it to the code that reads the options, so a
// change there has to be repeated here. For example, the values 1, 2 and 3 given for --output are
// tested again in outputOption of the week command.
void printHelp()
{
    // Adjacent literals join into one string, so each line needs its own \n. fputs takes no
    // format, so a percent sign would need no doubling. The literals are UTF-8 already and must
    // not go through utf8(), which expects code page 852.
    std::fputs(
        "Használat: ora                       a teljes képernyős program\n"
        "   vagy:   ora PARANCS [KAPCSOLÓK] [FÁJL]...\n"
        "\n"
        "A Mikrogép kapcsolási programjai parancssorból: mentés, összevetés,\n"
        "visszatöltés és az óra beállítása szkriptekből, szervizmunkához.\n"
        "\n"
        "Parancsok:\n"
        "  list [FÁJL]         a programfájl 50 sora, ahogy a lista mutatja\n"
        "                      (FÁJL nélkül: ora.dat)\n"
        "      --csv           soronként egy program mezői, vesszővel elválasztva,\n"
        "                      utolsó oszlopa status: ok, damaged, missing\n"
        "  diff FÁJL1 FÁJL2    az eltérő programok (sor vagy vezérlő bájtok) sorai\n"
        "                      egymás mellett\n"
        "  clock               a vezérlő órájának kiolvasása\n"
        "      --set           a vezérlő órájának beállítása a PC órájáról\n"
        "  send FÁJL           a fájl 50 programjának átküldése a vezérlőnek\n"
        "      --verify        utána visszaolvasás, minden eltérő program jelentése\n"
        "  fetch FÁJL          a vezérlő 50 programjának kiolvasása a fájlba\n"
        "  seeprom             a vezérlő programjainak beírása a SEEPROM-ba\n"
        "  week [FÁJL]         a hét: naponta és kimenetenként, mikor van bekapcsolva\n"
        "      --output N      csak az N. kimenet (1, 2 vagy 3)\n"
        "      --svg KÉP.svg   a hét SVG képként a fájlba (- a kimenetre)\n"
        "  check [FÁJL]        soronként egy észrevétel: hibás bájtok, eltérő vezérlő\n"
        "                      bájtok, hatástalan, átfedő és egyforma programok\n"
        "  import CSV [FÁJL]   a list --csv sorai vissza programfájlba, csak ha minden\n"
        "                      sor jó (CSV helyett -: a szabványos bemenet)\n"
        "\n"
        "A vezérlővel dolgozó parancsok kapcsolói (alapértelmezés: hom.cfg):\n"
        "  --port COMn         soros port: COM1, COM2, COM3 vagy COM4\n"
        "  --speed BAUD        sebesség: 600, 1200, 2400, 4800 vagy 9600\n"
        "  --format FORMA      keret: 8N1, 8N2, 8E1, 8E2, 8O1 vagy 8O2\n"
        "                      (adatbit, paritás: nincs/páros/páratlan, stopbit)\n"
        "  --wait MÁSODPERC    ennyi ideig vár, ha a vonalat más program használja\n"
        "  --yes               igen a kérdésre, amit a program feltenne (send, seeprom;\n"
        "                      import, ha a fájl már létezik)\n"
        "\n"
        "  -h, --help          ez a leírás\n"
        "  -V, --version       a program változata\n"
        "\n"
        "COM1..COM4 a /dev/ttyS0../dev/ttyS3 eszköz, hacsak az ORA_COM1..ORA_COM4\n"
        "környezeti változó más eszközt vagy hálózati vonalat (rfc2217://GÉP:PORT,\n"
        "tcp://GÉP:PORT) nem ad meg.\n"
        "\n"
        "Kilépési kód: 0 rendben; 1 hibás adat, érvénytelen óra, félbemaradt mentés\n"
        "(tele a lemez) vagy a vezérlő hibát jelzett; 2 hibás parancssor, hiányzó\n"
        "vagy nem menthető fájl, nincs kapcsolat a vezérlővel, vagy a kimenet nem írható;\n"
        "130 (Ctrl-C) vagy 143 (SIGTERM), ha átvitel közben szakították meg.\n"
        "A diff kódja: 0 egyezik, 1 eltér (sérült program is), 2 baj volt. A check\n"
        "kódja: 0 nincs észrevétel, 1 van. A week 1-et ad, ha programok kimaradtak\n"
        "a képből, az import, ha hibás sor van (ekkor nem ír semmit).\n",
        stdout);
}

void printVersion()
{
    // ORA_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
    std::fputs("ora " ORA_VERSION "\n", stdout);
}

int usageError(const char *message)
{
    // The message may quote what the user typed, so it is passed as an argument and never as the
    // format: a typed %s is then printed as it stands.
    printError("%s", message);
    std::fputs("Részletek: ora --help\n", stderr);
    return exitUsage;
}
