// Numbers as the tool prints them: addresses and bytes in hexadecimal as C64
// coders write them, counts with commas between the thousands.
#pragma once

#include <string>

// "$080d": an address as four hexadecimal digits.
std::string hex_address(int address);

// "080d": the four hexadecimal digits alone.
std::string hex_digits(int address);

// "$8b", "$1001": value as the given number of hexadecimal digits, with the "$".
std::string hex_number(unsigned value, int digits);

// "17,190": a count of cycles or bytes with commas between the thousands.
std::string with_commas(long value);
