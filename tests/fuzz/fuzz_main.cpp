// A libFuzzer program for one entry of FuzzEntries, named by TESSARU_FUZZ_ENTRY.
#include "FuzzEntries.h"

#include "foundation/Console.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
const tessaru::fuzz::Entry* entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tessaru::fuzz::setUp(argc, *argv);
    // Lines about bad input are expected by the thousand; writing them would only slow the search.
    tessaru::Console::setUseTrace(false);
    entry = tessaru::fuzz::findEntry(TESSARU_FUZZ_ENTRY);
    if (entry == nullptr) {
        std::fprintf(stderr, "no fuzz entry named %s\n", TESSARU_FUZZ_ENTRY);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    entry->run(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
