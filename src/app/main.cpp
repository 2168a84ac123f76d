/*
 * Hands control to runDemo and returns its result as the exit code.
 */
#include "app/Demo.h"

int main()
{
    return runDemo();
}
