// Keeps the library non-empty until the first service lands.
namespace platform::outside {}
