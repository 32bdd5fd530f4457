// In libFuzzer's place: gives a target each file of a folder.

#include "Fuzz.h"

#include <filesystem>
#include <fstream>
#include <vector>

int main(int count, char** arguments)
{
    // An empty folder must fail, since a loop over no seeds would pass without testing anything.
    // The count is checked first because `arguments[1]` is no path without an argument.
    Require(count == 2 && !std::filesystem::is_empty(arguments[1]), "a folder of seeds is named");
    for (const std::filesystem::path& seed : std::filesystem::directory_iterator(arguments[1]))
    {
        std::puts(seed.c_str());
        std::ifstream file(seed, std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return 0;
}
