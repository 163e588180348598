#version 440
// A diagonal colour matrix: red, green and blue scaled by their factors, alpha kept. The source
// is premultiplied, and scaling commutes with premultiplying, so the factors apply as they are;
// each channel is then held within its alpha, as the matrix's 0..1 clamp would hold it.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec3 factors;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 pixel = texture(source, qt_TexCoord0);
    vec3 scaled = clamp(pixel.rgb * factors, vec3(0.0), vec3(pixel.a));
    fragColor = vec4(scaled, pixel.a) * qt_Opacity;
}
