<?xml version="1.0"?>
<!-- Shared by the five query sheets. Every name and value they emit is
     escaped: "%", ";" and "|" become "%25", "%3B" and "%7C", so a value
     may hold the separators; the reader decodes each token.
     The program's transformations offer one element per query, which
     writes the query's whole text, and q:escape, which "emit" calls
     where it is available; the sheets' xsl:fallback and "emit" give the
     same text in plain XSLT elsewhere. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellmark:store-query" exclude-result-prefixes="q">

<!-- Text without the three characters goes out in one piece; other text
     is halved until it does, so the depth stays logarithmic in its size. -->
<xsl:template name="emit">
  <xsl:param name="s"/>
  <xsl:choose>
    <xsl:when test="function-available('q:escape')">
      <xsl:value-of select="q:escape($s)"/>
    </xsl:when>
    <xsl:when test="translate($s, '%;|', '') = $s">
      <xsl:value-of select="$s"/>
    </xsl:when>
    <xsl:when test="string-length($s) = 1">
      <xsl:choose>
        <xsl:when test="$s = '%'"><xsl:text>%25</xsl:text></xsl:when>
        <xsl:when test="$s = ';'"><xsl:text>%3B</xsl:text></xsl:when>
        <xsl:otherwise><xsl:text>%7C</xsl:text></xsl:otherwise>
      </xsl:choose>
    </xsl:when>
    <xsl:otherwise>
      <xsl:variable name="half" select="floor(string-length($s) div 2)"/>
      <xsl:call-template name="emit">
        <xsl:with-param name="s" select="substring($s, 1, $half)"/>
      </xsl:call-template>
      <xsl:call-template name="emit">
        <xsl:with-param name="s" select="substring($s, $half + 1)"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

</xsl:stylesheet>
