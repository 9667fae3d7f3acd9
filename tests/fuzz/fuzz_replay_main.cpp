// A fuzz target without libFuzzer: every file named on the command line, and
// every file inside each folder named (in name order), is read whole and
// handed once to the target's entry point, as libFuzzer hands it a corpus
// file. Builds other than the clang fuzzing build link each target to this,
// so the suite builds every target and runs it over its seeds; a seed that
// trips a target's checks aborts the run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path& named, std::vector<fs::path>& inputs)
{
    std::error_code error;
    if (fs::is_directory(named, error)) {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(named, error))
            if (entry.is_regular_file())
                found.push_back(entry.path());
        if (error)
            return false;
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
        return true;
    }
    if (!fs::is_regular_file(named, error))
        return false;
    inputs.push_back(named);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!collect(argv[i], inputs)) {
            std::cerr << "cannot read the inputs at " << argv[i] << '\n';
            return 2;
        }
    }
    if (inputs.empty()) {
        // Listed as tests/support/TestRun.cpp lists skipped cases, so
        // scripts/test.sh names it among the skips.
        std::cout << "Skipped cases (none failed):\n  every input: the folders named hold no file\n";
        return HALCYONITE_SKIPPED_EXIT_CODE;
    }
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        std::vector<char> bytes;
        if (file)
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!file || file.bad()) {
            std::cerr << "cannot read " << input << '\n';
            return 2;
        }
        // A buffer of exactly the input's size, as libFuzzer hands it, so a
        // sanitized build sees any read past its end.
        const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
        std::memcpy(data.get(), bytes.data(), bytes.size());
        // Named before it runs, so a crash names its input.
        std::cout << "replaying " << input.string() << " (" << bytes.size() << " bytes)" << std::endl;
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
    }
    std::cout << "replayed " << inputs.size() << " inputs\n";
    return 0;
}
