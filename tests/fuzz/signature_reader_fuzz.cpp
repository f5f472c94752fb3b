// Any text a manifest can carry as a release's signature or a key: read as the updater reads it,
// and a signature's trusted comment held against a release on offer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/minisign.hpp"
#include "update/release_comment.hpp"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const auto running = context::parse_semantic_version("1.2.2").value();
    if (auto signature = update::parse_signature(text)) {
        (void)update::check_release_comment(signature->trusted_comment, "1.3.0", running);
        (void)update::key_id_text(signature->key_id);
    }
    (void)update::parse_public_key_file(text);
    (void)update::decode_public_key_setting(text);
    return 0;
}
