// Tarnwick: announces one website to search engines and web directories.

#include "app/StartUp.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv);
}
