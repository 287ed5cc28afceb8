#include "commands.h"
#include "exit_codes.h"
#include "text_out.h"

int parancs_list(const Argumentumok &)
{
    hibauzenet("list: még nincs kész");
    return KILEP_HIBA;
}
