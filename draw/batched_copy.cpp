#include "draw/batched_copy.h"

#include "editor/video.h"

#include <vector>

void copy_rects(SDL_Texture* texture, std::span<const SDL_Rect> sources, std::span<const SDL_Rect> targets)
{
    if (sources.empty())
        return;
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(sources.size() * 4);
    indices.reserve(sources.size() * 6);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SDL_Rect& s = sources[i];
        const SDL_Rect& t = targets[i];
        const float u0 = static_cast<float>(s.x) / width;
        const float v0 = static_cast<float>(s.y) / height;
        const float u1 = static_cast<float>(s.x + s.w) / width;
        const float v1 = static_cast<float>(s.y + s.h) / height;
        const auto x0 = static_cast<float>(t.x);
        const auto y0 = static_cast<float>(t.y);
        const auto x1 = static_cast<float>(t.x + t.w);
        const auto y1 = static_cast<float>(t.y + t.h);
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({{x0, y0}, white, {u0, v0}});
        vertices.push_back({{x1, y0}, white, {u1, v0}});
        vertices.push_back({{x1, y1}, white, {u1, v1}});
        vertices.push_back({{x0, y1}, white, {u0, v1}});
        for (const int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(first + corner);
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}
