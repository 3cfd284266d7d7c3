/*
 * Fetches random bytes from OpenSSL into a caller's span or a new vector, and throws when OpenSSL
 * reports a failure.
 */
#include "Externals/OstrelLib/LRandomBytes.h"

#include "Externals/OstrelLib/LErrors.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <string>

namespace OstrelLib {

void RandomBytes(std::span<uint8_t> out)
{
    // RAND_bytes takes an int count: fill in chunks that fit.
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t chunk = std::min<std::size_t>(out.size() - done, INT_MAX);
        // A failure in a later chunk leaves the earlier ones already written to out, so a caller
        // that catches the error must discard the buffer.
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1)
            throw InvalidOperationError("RandomBytes: OpenSSL's RAND_bytes gave no random bytes (" +
                                        std::to_string(chunk) + " asked for)");
        done += chunk;
    }
}

std::vector<uint8_t> RandomBytes(std::size_t count)
{
    std::vector<uint8_t> bytes(count);
    RandomBytes(std::span<uint8_t>(bytes));
    return bytes;
}

}  // namespace OstrelLib
