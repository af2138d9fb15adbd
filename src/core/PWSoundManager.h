// One-call access to the named "Click" sound of the audio manager.
#pragma once

namespace PW {

class PWSoundManager {
public:
    static void Click();
};

} // namespace PW
