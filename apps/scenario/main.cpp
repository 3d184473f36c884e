// tessarion-scenario: checks, saves and renders scenario files from the command line.
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: tessarion-scenario [--game DIR] [--trace FILE] check FILE...\n"
    "       tessarion-scenario [--game DIR] [--trace FILE] save IN OUT\n"
    "       tessarion-scenario [--game DIR] render [FILE] -o OUT.png [--mode MODE]\n"
    "                          [--country TAG] [--zoom 0|1|2] [--centre X,Y | --world]\n"
    "       tessarion-scenario --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tessarion-scenario 0.1.0");
        return 0;
    }
    std::fprintf(stderr, "tessarion-scenario: not yet available; see --help\n");
    return 2;
}
