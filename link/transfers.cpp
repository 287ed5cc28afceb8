#include "link/transfers.h"

// Until the transfers are written their buttons do nothing.

int read_date()
{
    return -1;
}

int write_date()
{
    return -1;
}

int write_prog()
{
    return -1;
}

int read_prog()
{
    return -1;
}

int write_seeprom()
{
    return -1;
}
