/*
 * Keeps texture ids in two lists and deletes them from OpenGL in batches.
 */
#include "gui/windows/opengl/TexturePool.h"

#include "gui/windows/opengl/OpenGL.h"

namespace gui {
namespace {

void deleteTextures(std::vector<TexturePool::Id>& ids) {
    if (!ids.empty())
        glDeleteTextures(static_cast<GLsizei>(ids.size()), ids.data());
    ids.clear();
}

} // namespace

TexturePool::Id TexturePool::acquire() {
    Id id = 0;
    glGenTextures(1, &id);
    inUse.push_back(id);
    return id;
}

void TexturePool::release(Id id) {
    // An id that is not in use, such as one released twice, is not queued again.
    if (std::erase(inUse, id) > 0)
        released.push_back(id);
}

void TexturePool::deleteReleased() {
    deleteTextures(released);
}

void TexturePool::deleteAll() {
    deleteTextures(inUse);
    deleteTextures(released);
}

} // namespace gui
