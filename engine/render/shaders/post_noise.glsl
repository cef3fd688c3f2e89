// Interleaved gradient noise (Jimenez 2014) in [0, 1): a different offset per pixel turns the bands of a
// few regularly spaced samples into fine noise.
float gradient_noise(vec2 pixel) {
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}
