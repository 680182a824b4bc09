#pragma once

#include <vector>

namespace gui {

/// The texture ids of one OpenGL context, shared by its renderer and the bitmaps it has drawn.
///
/// A bitmap may die on the user-interface thread, where the context is not current, so releasing an id only queues
/// it. Guarded by the window's root lock.
class TexturePool {
public:
    using Id = unsigned int;

    /// Needs the context.
    Id acquire();
    void release(Id id);

    /// These need the context.
    void deleteReleased();
    void deleteAll();

private:
    std::vector<Id> inUse;
    std::vector<Id> released;
};

} // namespace gui
