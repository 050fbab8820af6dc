// The outcome of one patch: the first step that fails decides.
#pragma once

enum class patch_result { patched, not_found, not_writable, open_failed, seek_failed, write_failed };
