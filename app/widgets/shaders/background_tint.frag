#version 440
// A background's time-of-day tint: the brightness as a diagonal colour matrix, then the overlay
// colour painted source-atop with the intensity as its alpha. Source-atop draws only where the
// source has content, so transparent parts stay transparent. All colours are premultiplied.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float brightness;
    // Red, green and blue of the colour (not premultiplied) and the intensity.
    vec4 overlay;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 pixel = texture(source, qt_TexCoord0);
    vec3 brightened = clamp(pixel.rgb * brightness, vec3(0.0), vec3(pixel.a));
    vec3 tinted = overlay.rgb * overlay.a * pixel.a + brightened * (1.0 - overlay.a);
    fragColor = vec4(tinted, pixel.a) * qt_Opacity;
}
