#pragma once
// Writing the report document to a .docx file.
