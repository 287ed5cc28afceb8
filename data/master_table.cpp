#include "data/master_table.h"

unsigned char SerData[programszam][rekordhossz];
constinit unsigned char *TDp = &SerData[0][0];
int init_read = 0;
