#pragma once

namespace tessaru {

// What the pages show at a screen size, made ahead in idle time such as the start-up cover's fade,
// so that no page pays for it in its first frame: the backgrounds painted by code (the menu's wood,
// the game's lacquer, the information pages' paper), the game pieces' faces and the wizard's
// pictures of the methods, on worker threads, the bars, and the memory of an overlay's blurred
// background. Needs the page services' bitmap pool;
// calling it again for the same size does nothing new.
class ScreenPreparation {
public:
    ScreenPreparation() = delete;

    static void prepareAhead(double width, double height);
    // Waits for the workers of prepareAhead: called before the application ends, since they use Qt.
    static void finishPending();
};

} // namespace tessaru
