#include "app/ora_main.h"

int main()
{
    return oraMain();
}
