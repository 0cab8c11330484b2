/* A tiny shared library for the tests of the library loader. */
__attribute__((visibility("default"))) int QuarvelTestPluginAnswer(void)
{
    return 42;
}
