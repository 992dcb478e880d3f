#!/usr/bin/env perl
# SPDX-License-Identifier: MIT
# Writes the user guide that the Windows zip carries, one HTML file with its pictures inside,
# from docs/guide.md and docs/vexaron-plot.md:
#   user-guide.pl <source folder> <version> <output.html>
# Markdown becomes HTML through Discount (Debian's libtext-markdown-discount-perl, which
# lintian brings along too). Links to files that stay behind become plain text; links into
# the viewer's notes point into the guide itself.
use strict;
use warnings;
use MIME::Base64 qw(encode_base64);
use Text::Markdown::Discount ();

@ARGV == 3 or die "usage: $0 <source folder> <version> <output.html>\n";
my ($source, $version, $output) = @ARGV;

sub slurp {
    my ($path) = @_;
    open my $file, '<:raw', $path or die "$0: cannot read $path: $!\n";
    local $/;
    return scalar <$file>;
}

# The guide's walk through a comparison, without its own title (the page has one), then the
# viewer's notes as the reference chapter, their sections one level down.
my $markdown = slurp("$source/docs/guide.md");
$markdown =~ s/\A# [^\n]*\n//;
my $plot_notes = slurp("$source/docs/vexaron-plot.md");
$plot_notes =~ s/^(#+) /#$1 /mg;
$markdown .= "\n" . $plot_notes;

my $html = Text::Markdown::Discount::markdown($markdown);

# Headings carry ids the way the forge makes them, so the README's links into the viewer's
# notes keep working inside the guide.
my %ids;
$html =~ s{<h([1-6])>(.*?)</h\1>}{
    my ($level, $inner) = ($1, $2);
    (my $id = lc $inner) =~ s/<[^>]*>//g;
    $id =~ s/&[a-z]+;|&#\d+;//g;
    $id =~ s/[^\w\- ]//g;
    $id =~ tr/ /-/;
    $id .= '-' . $ids{$id} if $ids{$id}++;
    qq(<h$level id="$id">$inner</h$level>)
}ge;
my ($plot_top) = $html =~ m{<h2 id="(vexaron-plot[^"]*)">};

$html =~ s{<a href="([^"]*)">(.*?)</a>}{
    my ($target, $text) = ($1, $2);
    if ($target =~ m{^(?:[a-z]+:|#)}) { qq(<a href="$target">$text</a>) }
    elsif ($target =~ m{(?:^|/)vexaron-plot\.md(#.*)?$}) {
        '<a href="' . ($1 // "#$plot_top") . qq(">$text</a>)
    }
    else { $text }
}ge;

# Every picture inside the page, so that the guide is a single file.
$html =~ s{<img src="([^"]+\.png)"}{
    my $path = $1;
    $path = "docs/$path" unless -f "$source/$path";
    '<img src="data:image/png;base64,' . encode_base64(slurp("$source/$path"), '') . '"'
}ge;

my $page = <<"HTML";
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Vexaron $version: user guide</title>
<style>
body { font-family: "Segoe UI", "Liberation Sans", Arial, sans-serif; line-height: 1.45;
       max-width: 52em; margin: 2em auto; padding: 0 1em; color: #1b1b1b; }
h1, h2, h3, h4 { line-height: 1.2; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: .2em; margin-top: 2em; }
code, pre { font-family: Consolas, "Liberation Mono", monospace; font-size: .92em; }
pre { background: #f4f4f4; padding: .6em .8em; overflow-x: auto; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #ccc; padding: .25em .6em; text-align: left; vertical-align: top; }
img { max-width: 100%; height: auto; }
</style>
</head>
<body>
<h1>Vexaron $version: user guide</h1>
<p>Vexaron compares two protein chains. This folder holds its three programs:
<code>Vexaron.exe</code>, the window of the conversion into a coordinate file;
<code>vexaron-plot.exe</code>, the dot plot viewer, which compares two protein or sequence
files directly or shows a coordinate file; and <code>vexaron-convert.exe</code>, the
conversion from a script. The folder <code>examples</code> holds sequences to try them on.
The commands below are written for Debian; on Windows the programs have the same options,
with <code>.exe</code> after their names.</p>
$html
</body>
</html>
HTML

open my $out, '>:raw', $output or die "$0: cannot write $output: $!\n";
print $out $page;
close $out or die "$0: cannot write $output: $!\n";
