#include "app/Demo.h"
#include "app/HugePageRestart.h"

int main(int, char** argv)
{
    restartWithHugePages(argv);
    return runDemo();
}
