/*
 * Builds the one-line access warning from an operation name, a process name and a path. The
 * operation and process names are cut to fixed maxima, and the path gets whatever room is left
 * under kMaxPromptLength. A path that does not fit is shortened in the middle with an ellipsis, so
 * the prompt never exceeds the limit and always ends with the question.
 */
#include "halvask/access_prompt.h"

#include "common/nt_protocol.h"
#include "halvask/operation_names.h"

namespace halvern {

namespace {

constexpr std::string_view kAfterOperation = " access attempt by process ";
constexpr std::string_view kAfterProcess = " on ";
constexpr std::string_view kAfterPath = ". Continue ?";

// Needs room of at least the ellipsis size, which the static_assert in BuildAccessPrompt
// guarantees. Otherwise the subtraction below would wrap.
std::string ShortenPath(std::string_view path, std::size_t room) {
    if (path.size() <= room) {
        return std::string(path);
    }
    const std::size_t kept = room - kPathEllipsis.size();
    // A third of the kept characters come from the front and the rest from the end, so the result
    // is exactly room long. For example, kept 30 gives head 10 and tail 20.
    const std::size_t head = kept / 3;
    const std::size_t tail = kept - head;
    std::string shortened(path.substr(0, head));
    shortened += kPathEllipsis;
    shortened += path.substr(path.size() - tail);
    return shortened;
}

}  // namespace

std::string BuildAccessPrompt(std::string_view operation, std::string_view process,
                              std::string_view path) {
    operation = operation.substr(0, kLongestOperationName);
    process = process.substr(0, RequestRecord::kProcessNameSize - 1);
    const std::size_t fixed = operation.size() + kAfterOperation.size() + process.size() +
                              kAfterProcess.size() + kAfterPath.size();
    // The cuts above leave at least this much room for the path.
    static_assert(kLongestOperationName + kAfterOperation.size() + RequestRecord::kProcessNameSize -
                      1 + kAfterProcess.size() + kAfterPath.size() + kPathEllipsis.size() <
                  kMaxPromptLength);
    std::string prompt(operation);
    prompt += kAfterOperation;
    prompt += process;
    prompt += kAfterProcess;
    // The room is the limit minus every fixed part, so fixed plus the shortened path never exceeds
    // kMaxPromptLength.
    prompt += ShortenPath(path, kMaxPromptLength - fixed);
    prompt += kAfterPath;
    return prompt;
}

}  // namespace halvern
