#include "shell/run.h"

int main(int argc, char** argv) {
    return korvalune::shell::run(argc, argv);
}
