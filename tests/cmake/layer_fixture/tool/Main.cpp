/*
 * Exits with 0, since kTool is 4: a successful run.
 */
#include "tool/Tool.h"

int main()
{
    return kTool - 4;
}
