#pragma once

#include <string>

namespace Engine {

/// A component that takes texts sent to its node by name, the way the platform's plug-ins answer.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    /// False when it has no method of that name.
    virtual bool ReceiveMessage(const std::string& method, const std::string& value) = 0;
};

/// Hands the text to the named method of the receivers on the first root node of that name. False when nothing took
/// it.
bool SendMessage(const std::string& objectName, const std::string& method, const std::string& value);

}  // namespace Engine
